#pragma once
// `TfrmBrannorTrans` ("Datenübertragung"): the window every long device operation shows: a title,
// four lines, a block meter and a line meter, and a cancel button that ends a memory read-out. It
// runs an image write as a job (Run: modal, result 1 written or 2 not), and one program-wide
// instance serves as the shared message and progress window (getBrannorTrans). While it is shown,
// the program's other windows take no input (application modality).
//
// Main thread only. The engine reaches the shared window through protocol::TransferDisplay.

#include "logger/images/ixon200.h"
#include "logger/protocol/transfer_display.h"
#include "logger/tables/network_services.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QFrame;

namespace logger::protocol {
class TTransfer;
}

namespace logger::connect {

// A meter that shows its percentage; the used part in the colour 96C100 (blue-green-red), red after
// a failed step.
class TransferMeter : public QWidget {
    Q_OBJECT
public:
    explicit TransferMeter(QWidget* parent = nullptr);
    void setPercent(int percent);
    int percent() const { return percent_; }
    void setFailed(bool failed);
    bool failed() const { return failed_; }
    QColor usedColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    bool failed_ = false;
};

class TfrmBrannorTrans : public QDialog, public protocol::TransferDisplay {
    Q_OBJECT
public:
    explicit TfrmBrannorTrans(QWidget* parent = nullptr);
    ~TfrmBrannorTrans() override;

    // The engine the window writes with and cancels (the program's own unless a test gives another).
    void setEngine(protocol::TTransfer* engine) { engine_ = engine; }

    // --- texts
    void SetCapt(int index, const QString& text);
    void SetMldString(const QString& text) override;
    void SetMldStringCentered(const QString& text);
    void SetFormCaption(const QString& text);
    void AnpassenAlsNormalProgress(const QString& caption);
    void BackUpAndClear();
    void Restorelt();
    // The texts shown: 0 the title, 1 - 4 the lines.
    QString caption(int index) const;
    QLabel* label(int index) const { return labels_[std::size_t(index)]; }

    // --- progress
    void InitializeGetBlocks(int total) override;
    void ProgressgetBlocks(int n) override;
    void InitializeGetLines(int total);
    void ProgressgetLines(int n);
    void MetersUnvisible();
    void SetOnlyMessage(bool on);
    void DoubleHeight();
    void repaintNow() override;
    TransferMeter* blockMeter() const { return blockMeter_; }
    TransferMeter* lineMeter() const { return lineMeter_; }
    QFrame* blockPanel() const { return panel1_; }
    QFrame* linePanel() const { return panel2_; }

    // --- cancel
    void PrepareCancelSpLesen();
    void EndPrepareCancelSpLesen();
    QPushButton* cancelButton() const { return cancel_; }

    // --- job runner
    void setCanId(std::int32_t canId) { canId_ = canId; }
    void setImage(const images::TIxon200* image) { image_ = image; }
    void SetConnectionHandle(std::int32_t handle) { connection_ = handle; }
    void SetMassenupdate(bool) {}
    // Writes the image into the device: 1 written, 2 not (also without CAN id or open connection).
    int Run();
    // Seconds the window stays after a successful write (8).
    void setWaitAfterSuccess(int seconds) { waitSeconds_ = seconds; }
    // The write's progress observer: a step of the image's write (-1: a telegram went unanswered).
    void imageProgress(int step);

private:
    void write();  // the self-posted job of Run (WM_USER+215)
    protocol::TTransfer& engine() const;
    void setClientHeight(int height);

    QLabel* picture_;
    std::array<QLabel*, 5> labels_{};
    QPushButton* cancel_;
    QFrame* panel1_;
    QFrame* panel2_;
    TransferMeter* blockMeter_;
    TransferMeter* lineMeter_;

    int messageHeight_ = 67;
    std::int32_t canId_ = -1;
    bool wasOpen_ = false;
    bool centreTitle_ = false;
    struct Saved {
        QString caption;
        std::array<QString, 5> texts;
    };
    std::optional<Saved> saved_;
    const images::TIxon200* image_ = nullptr;
    bool messageOnly_ = false;
    std::int32_t connection_ = -1;
    int blockTotal_ = 0;
    int lineTotal_ = 0;
    int waitSeconds_ = 8;
    protocol::TTransfer* engine_ = nullptr;
};

// The shared window: created and shown (without waiting) by the first call, as a message window when
// asked (with the double height when asked too); later calls return it unchanged.
TfrmBrannorTrans* getBrannorTrans(bool messageOnly = false, bool doubleHeight = false);
TfrmBrannorTrans* existingBrannorTrans();
void DestroyBrannorTrans();
void HideBrannorTrans();
void BackUpAndClearBrannorTrans();
void RestoreBrannorTrans();

// Programming CAN displays through the window: one window per session, one Run per display.
class BrannorTransProgrammer : public tables::DisplayProgrammer {
public:
    std::unique_ptr<tables::DisplayProgrammingSession> openSession() override;
};

// Plugs the window in: the engine's shared transfer window (whose cancel button then ends that
// engine's read-outs), the message window of its programming for measuring on its own, and the
// networks' display programmer when none is plugged in. The program
// entry calls it once the application object exists.
void installTransferWindow(protocol::TTransfer& engine);

}  // namespace logger::connect
