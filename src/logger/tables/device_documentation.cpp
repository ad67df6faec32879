/*
 * Builds a separate network of image copies, walks it by device and channel, and decides from the
 * kind code which bands show. Each device step reloads the current image and puts the channel back
 * to 1, so the channel loop has to run inside the device loop. FirstDevice must come before the
 * first read of the current image, which is null until then.
 */
#include "logger/tables/device_documentation.h"

#include "logger/images/image_factory.h"
#include "logger/tables/ixon_array.h"

namespace logger::tables {


std::shared_ptr<tIxonArray> makeReportNetwork(const tIxonArray& network) {
    auto report = std::make_shared<tIxonArray>();
    for (const EntryPtr& entry : network.entries()) {
        const auto image = entry->image();
        if (!image)
            continue;
        report->addCanID(image->getkennung(), image->GetIxonTyp());
        report->SetEEPromData(image->getkennung(), *image);
    }
    return report;
}

void DocumentationCursor::FirstDevice() {
    device_ = 0;
    loadDevice();
}

void DocumentationCursor::NextDevice() {
    ++device_;
    loadDevice();
}

void DocumentationCursor::PriorDevice() {
    // Stepping back from index 0 stays at 0 and still reloads, so the channel returns to 1 there
    // too.
    device_ = device_ > 0 ? device_ - 1 : 0;
    loadDevice();
}

bool DocumentationCursor::DevicesEnd() const {
    // The last valid index is the count less one: with 3 devices, index 3 ends the walk.
    return device_ > network_->GetCount() - 1;
}

void DocumentationCursor::loadDevice() {
    image_ = network_->GetIxonWithIndex(device_);
    channel_ = 1;
}

bool DocumentationCursor::ChannelsEnd() const {
    // Without an image there are no channels to walk, and the calls below would dereference null.
    if (!image_)
        return true;
    // A display ends after its active slots, not its channel count: with 5 active slots, channel 6
    // is the end.
    if (image_->getMIxonTyp() == image_kind::kCanDisplay)
        return channel_ > image_->GetAktKanaele();
    return channel_ > image_->getChannelCount();
}

std::optional<bool> documentationBandVisible(const QString& band, const images::TIxon200* image) {
    if (!image)
        return std::nullopt;
    const int kind = image->getMIxonTyp();
    const bool logger = kind == image_kind::kTwoChannelLogger || kind == image_kind::kEightChannelLogger;
    if (band == QLatin1String("Betriebsmodus") || band == QLatin1String("Child6"))
        return logger;
    // An eight-channel image in the old EEPROM layout answers false here, which hides the band,
    // not nullopt, which would leave it as it is.
    if (band == QLatin1String("Child7"))
        return kind == image_kind::kEightChannelLogger && image->NewEEProm();
    if (band == QLatin1String("Child3"))
        return kind == image_kind::kGroupActuator;
    if (band == QLatin1String("Child4"))
        return kind == image_kind::kCanDisplay;
    if (band == QLatin1String("Child1"))
        return kind == image_kind::kTwoChannelLogger;
    if (band == QLatin1String("Child2"))
        return kind == image_kind::kEightChannelLogger;
    if (band == QLatin1String("Child5"))
        return kind == image_kind::kCanDisplay || kind == image_kind::kGroupActuator;
    return std::nullopt;
}

}  // namespace logger::tables
