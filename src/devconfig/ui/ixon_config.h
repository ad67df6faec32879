#pragma once
// `TfrmIxonConfig`: the modal configuration dialog of one device of a logger network. It edits a
// working image (a private copy of the device's stored image) on its pages; programming, done by the
// part that owns it, sends the image to the device and stores it. Devices without a stored image are
// shown as a dimmed, inert picture of the last pages.

#include "devconfig/layout_rules.h"
#include "devconfig/services.h"
#include "devconfig/working_image.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace foundation::dialogs {
class TFlatBitBtn;
}
namespace logger {
class LineList;
}
namespace logger::setup {
class DArudezo;
class TEinheitDat;
}  // namespace logger::setup
namespace logger::tables {
class tIxonArray;
}  // namespace logger::tables
namespace logger::images {
class tIxonSensoren;
}  // namespace logger::images

namespace devconfig::ui {

class CanDisplayPage;
class ChannelPage;
class GeneralPage;

// What the dialog works with: the program's tables unless a test gives its own.
struct ConfigContext {
    logger::tables::TSystemtabelle& tables;
    const logger::images::tIxonSensoren& sensors;
    const logger::setup::TEinheitDat& units;
    logger::setup::DArudezo* setup = nullptr;  // its data lines are made again after a copy
    DeviceConfigOpeners openers;
    logger::LineList* lines = nullptr;  // the data lines the CAN display page offers
};
// The program's tables, set-up and openers.
ConfigContext programConfigContext();

class TfrmIxonConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIxonConfig(ConfigContext context, QWidget* parent = nullptr);
    ~TfrmIxonConfig() override;

    // Set by the caller before showing.
    void setCanId(std::int32_t canId) { canId_ = canId; }
    void setNetwork(logger::tables::tIxonArray* network) { network_ = network; }
    void setTableHandle(std::int32_t handle) { tableHandle_ = handle; }
    void SetConnectionHandle(std::int32_t handle) { connectionHandle_ = handle; }

    std::int32_t canId() const { return canId_; }
    WorkingImage& working() { return working_; }
    const DialogLayout& layoutShown() const { return layout_; }
    GeneralPage* generalPage() const { return general_; }
    ChannelPage* channelPage() const { return channel_; }
    CanDisplayPage* canDisplayPage() const { return canDisplayPage_; }
    QTabWidget* mainPages() const { return pages_; }
    // Whether the locked view is shown, and its picture.
    bool locked() const;
    const QImage& lockedPicture() const { return lockedPicture_; }

    // Bottom bar and device choice, as the user runs them.
    void cbIxonListChange(int index);
    void stepDevice(int sign);
    bool CheckKonfiguration();
    void closeClick();
    void programClick();
    void saveClick();
    void loadClick();
    void copyClick();
    void userSensorsClick();
    void serviceMenuClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void getEEPromData();
    void FillWithEEpromdata();
    void showDevice(bool hasImage);
    void SperreAnsicht();
    void Panel1ButtonsEnablen(bool on);
    void fillDeviceList();
    void storeName();
    // Programs the working image through the opener; on success the name is stored and the device
    // list refilled.
    bool programWorkingImage();
    void roadSensorChanged(bool road);
    bool hasStoredImage(std::int32_t canId) const;

    ConfigContext context_;
    WorkingImage working_;
    std::int32_t canId_ = -1;
    logger::tables::tIxonArray* network_ = nullptr;
    std::int32_t tableHandle_ = -1;
    std::int32_t connectionHandle_ = -1;
    int deviceIndex_ = -1;
    bool shown_ = false;
    bool loaded_ = false;
    DialogLayout layout_;
    QImage lockedPicture_;

    QWidget* devicePanel_;
    QComboBox* cbIxonList_;
    QStackedWidget* pageArea_;
    QTabWidget* pages_;
    QLabel* lockedView_;
    GeneralPage* general_;
    ChannelPage* channel_;
    CanDisplayPage* canDisplayPage_;
    foundation::dialogs::TFlatBitBtn* copyButton_;
    foundation::dialogs::TFlatBitBtn* programButton_;
    foundation::dialogs::TFlatBitBtn* userSensorsButton_;
    foundation::dialogs::TFlatBitBtn* saveButton_;
    foundation::dialogs::TFlatBitBtn* loadButton_;
    foundation::dialogs::TFlatBitBtn* serviceButton_;
    foundation::dialogs::TFlatBitBtn* moreButton_;
};

// The system-table editor's device edit: the dialog for the device on the network, modal, working on
// the editor's connection.
void editDevice(std::int32_t canId, logger::tables::tIxonArray& network, std::int32_t tableHandle,
                std::int32_t connectionHandle);

}  // namespace devconfig::ui
