// Saves Quenor.ini in the folder given as its argument, over and over, until
// it is killed: the reagent names and program 5 in turn, each in two
// versions. Prints "ready" once the first save is done.

#include "SaveLoopStores.h"
#include "store/StoreFile.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    ProgramStore store;
    store.AppPath = WithTrailingSeparator(QString::fromLocal8Bit(argv[1]));
    for (int i = 0;; ++i) {
        const int number = SaveLoopStep(store, i);
        if (!SaveStore(store, number))
            return 1;
        if (i == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
