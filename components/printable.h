#pragma once
// What a control hands to the print module: it draws its pages on a printer,
// under the report title the module gives it.

#include <QString>

class QPrinter;

namespace velmora {

class Printable {
public:
    virtual ~Printable() = default;
    virtual void printPages(QPrinter* printer, const QString& reportTitle) = 0;
};

} // namespace velmora
