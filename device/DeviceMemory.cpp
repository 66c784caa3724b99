#include "DeviceMemory.h"

#include "SerialLink.h"
#include "device/core/MemoryRules.h"

// A port that is closed, or closes during the transaction (the device was
// unplugged), gives no reply at all: retrying would only wait out the resends.
RunCommand CommandsOver(SerialLink &link)
{
    return [&link](const QByteArray &command) {
        if (!link.isOpen())
            return QByteArray();
        link.SendCommand(command);
        return link.isOpen() ? link.ReplyText() : QByteArray();
    };
}

int ReadMemory(SerialLink &link, int address, bool *confirmed)
{
    return ReadMemory(CommandsOver(link), address, confirmed);
}

void WriteMemory(SerialLink &link, int address, int value, bool *confirmed)
{
    WriteMemory(CommandsOver(link), address, value, confirmed);
}
