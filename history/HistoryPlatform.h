#pragma once

#include <QFile>
#include <QString>

// What the history needs of the operating system.

// The name of the operating system account that runs the program; empty when
// the system does not tell.
QString CurrentUserName();

// Makes what was written to file durable: down to the disk, past the caches of
// the system. False when the system reports a failure.
bool FlushToDisk(QFile &file);
