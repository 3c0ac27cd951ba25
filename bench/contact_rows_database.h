#pragma once
// The Contacts rows the card-view benchmark opens: a database file of a
// given number of contacts, made once per size for the benchmark's run.

#include <QString>

namespace velmora::bench {

// rows contacts with a name, two phones, an e-mail address and, for every
// other one, a business address of two lines, in a temporary file.
const QString& contactsDatabaseWith(int rows);

} // namespace velmora::bench
