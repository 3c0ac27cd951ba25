// make_agenda_db FILE [ITEMS [SERIES]]: writes the agenda workload (100,000
// items, 10,000 of them series, by default) for timing velmora_cli agenda.
#include "bench/agenda_workload.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    bool itemsOk = true;
    bool seriesOk = true;
    // Items default to 100,000 and series to a tenth of items, so 50,000 items give 5,000 series.
    const int items = arguments.size() > 1 ? arguments[1].toInt(&itemsOk) : 100000;
    const int series = arguments.size() > 2 ? arguments[2].toInt(&seriesOk) : items / 10;
    // One to three arguments are accepted; a count that does not parse or is negative prints usage
    // and exits with 2.
    if (arguments.isEmpty() || arguments.size() > 3 || !itemsOk || !seriesOk || items < 0 || series < 0) {
        std::fputs("usage: make_agenda_db FILE [ITEMS [SERIES]]   (default 100000 items, a tenth of them series)\n",
                   stderr);
        return 2;
    }
    // An existing file is never overwritten; the program exits with 1 instead.
    if (QFile::exists(arguments[0])) {
        std::fprintf(stderr, "make_agenda_db: %s exists; remove it or name a new file\n", qPrintable(arguments[0]));
        return 1;
    }
    velmora::bench::WriteAgendaWorkload(arguments[0], items, series);
    return 0;
}
