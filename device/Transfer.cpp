/*
 * A closed port means the connection was lost; an open one, no answer.
 */
#include "Transfer.h"

#include "SerialLink.h"

TransferMessages::Cause Transfer::causeOfFailure() const
{
    return m_link.isOpen() ? TransferMessages::Cause::NoAnswer
                           : TransferMessages::Cause::ConnectionLost;
}
