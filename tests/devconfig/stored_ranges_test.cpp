// The device dialog's range rules run over a stored image: a value the dialog's fields would refuse
// or could not show is named; a channel that logs nothing is left alone.

#include "devconfig/stored_ranges.h"
#include "devconfig_fixture_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace devconfig {
namespace {

using namespace devconfig::fixture;
using logger::images::TIxon200;

// A two-channel logger whose first channel logs, with fields the dialog accepts.
std::unique_ptr<TIxon200> acceptedLogger() {
    auto image = deviceImage(1, 60, 5);
    logger::images::tIxon200Kanal& k = *image->getKanal(1);
    k.setLoggingModus(1);
    k.setBereichMin(0);
    k.setBereichMax(20);
    k.setDarstellungsgroesse_min(-50);
    k.setDarstellungsgroesse_max(150);
    k.setAbtastRate(1000);
    k.setSpeicherRate(2000);
    return image;
}

// A CAN display with settings the dialog accepts.
std::unique_ptr<TIxon200> acceptedDisplay() {
    auto image = deviceImage(30, 60, 30);
    image->SetHelligkeit(4);
    image->SetAlarmton(1);
    for (int tone = 1; tone <= 5; ++tone)
        image->SetAlarmfrequenz(tone, 1000);
    image->SetAlarmpause(1);
    return image;
}

TEST(StoredRanges, EachFieldOutOfItsRangeIsNamed) {
    using Change = std::function<void(TIxon200&)>;
    const struct {
        const char* what;
        std::function<std::unique_ptr<TIxon200>()> make;
        Change change;
        const char* named;  // empty: nothing out of range
    } cases[] = {
        {"a logger the dialog accepts", acceptedLogger, [](TIxon200&) {}, ""},
        {"a display the dialog accepts", acceptedDisplay, [](TIxon200&) {}, ""},
        {"brightness 0", acceptedDisplay, [](TIxon200& d) { d.SetHelligkeit(0); }, "brightness 0"},
        {"alarm pause 21", acceptedDisplay, [](TIxon200& d) { d.SetAlarmpause(21); }, "alarm pause 21"},
        {"a tone's frequency 0", acceptedDisplay, [](TIxon200& d) { d.SetAlarmfrequenz(3, 0); },
         "alarm frequency 0"},
        {"input range of nothing", acceptedLogger, [](TIxon200& i) { i.getKanal(1)->setBereichMax(0); },
         "channel 1: input range 0.00 .. 0.00"},
        {"display range of nothing", acceptedLogger,
         [](TIxon200& i) { i.getKanal(1)->setDarstellungsgroesse_max(-50); },
         "channel 1: display range -50.00 .. -50.00"},
        {"sample rate 0", acceptedLogger, [](TIxon200& i) { i.getKanal(1)->setAbtastRate(0); },
         "channel 1: sample rate  0 ms"},
        {"sample rate above the storage rate", acceptedLogger,
         [](TIxon200& i) { i.getKanal(1)->setAbtastRate(10000); }, "channel 1: sample rate  10 s"},
        {"a channel that logs nothing", acceptedLogger, [](TIxon200& i) { i.getKanal(2)->setAbtastRate(0); },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto image = c.make();
        c.change(*image);
        EXPECT_EQ(fieldsOutOfRange(*image).join(QStringLiteral("; ")).toStdString(), c.named);
    }
}

}  // namespace
}  // namespace devconfig
