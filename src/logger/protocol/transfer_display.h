#pragma once
// What the engine shows of a long device operation, as the transfer window (`TfrmBrannorTrans`)
// offers it: texts and the block meter. The window implements it; the engine calls it on the
// thread that runs the exchange (the main thread), never on the thread that receives the bytes, so
// read-outs stay testable without windows.

#include <QString>

namespace logger::protocol {

class TransferDisplay {
public:
    virtual ~TransferDisplay() = default;
    // Title and lines, separated by backslash-"N" or a carriage return.
    virtual void SetMldString(const QString& text) = 0;
    virtual void InitializeGetBlocks(int total) = 0;
    virtual void ProgressgetBlocks(int n) = 0;
    // Repaints at once (the wait goes on processing messages anyway).
    virtual void repaintNow() = 0;
};

}  // namespace logger::protocol
