#pragma once
// The state of one run of the device documentation: the report network (copies of the images of a
// system table's devices, in identifier order), the current device and channel that the report's
// data sets `frdsIxonAllg` and `frdsIxonKanal` walk, and which bands each device kind shows.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace logger::images {
class TIxon200;
}

namespace logger::tables {

class tIxonArray;

// Kind codes of the images (`getMIxonTyp`) that decide what the documentation shows.
namespace image_kind {
inline constexpr int kTwoChannelLogger = 0;
inline constexpr int kEightChannelLogger = 1;
inline constexpr int kCanDisplay = 2;
inline constexpr int kGroupActuator = 3;
}  // namespace image_kind

// A network of its own holding a copy of the image of every device of network that has one, in
// identifier order (the devices without an image are left out).
std::shared_ptr<tIxonArray> makeReportNetwork(const tIxonArray& network);

class DocumentationCursor {
public:
    explicit DocumentationCursor(std::shared_ptr<const tIxonArray> network) : network_(std::move(network)) {}

    // frdsIxonAllg: each step loads the device at the new index, with its first channel.
    void FirstDevice();
    void NextDevice();
    void PriorDevice();
    bool DevicesEnd() const;
    // frdsIxonKanal: the channels of the current device, or the active slots of a CAN display.
    void FirstChannel() { channel_ = 1; }
    void NextChannel() { ++channel_; }
    void PriorChannel() { channel_ = channel_ > 1 ? channel_ - 1 : 1; }
    bool ChannelsEnd() const;

    const images::TIxon200* currentImage() const { return image_.get(); }
    int deviceIndex() const { return device_; }
    int channelIndex() const { return channel_; }

private:
    void loadDevice();

    std::shared_ptr<const tIxonArray> network_;
    std::shared_ptr<const images::TIxon200> image_;
    int device_ = 0;
    int channel_ = 1;
};

// Whether a band of the documentation shows for the image's kind: the child bands by name, and
// "Betriebsmodus" for the operating-mode label and value of the device band. Nothing for another
// band name or without an image (the band stays as it is).
std::optional<bool> documentationBandVisible(const QString& band, const images::TIxon200* image);

}  // namespace logger::tables
