// Appends records to the history file given as its argument, over and over,
// until it is killed. Prints "ready" once the first record is written.

#include "HistorySamples.h"
#include "history/HistoryFile.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    HistoryFile history(QString::fromLocal8Bit(argv[1]));
    for (int i = 1;; ++i) {
        HistoryRecord record = SampleRecord(i);
        if (!history.append(record))
            return 1;
        if (i == 1) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
