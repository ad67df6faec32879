/*
 * Adapts the ISDN wrapper to the plug-in job interface. One wrapper serves both configure and run,
 * so settings stored by the form apply to the next run without reloading.
 */
#include "plugins/isdn/voice_job_factory.h"

#include "platform/event_wait.h"
#include "plugins/common/job_clock.h"
#include "plugins/isdn/isdn_wrapper.h"

namespace plugins::isdn {
namespace {

class VoiceJob final : public common::PluginJob {
public:
    explicit VoiceJob(VoiceConfigureForm form)
        : form_(std::move(form)), clock_(common::makeJobClock()), wrapper_(*clock_) {}

    bool isInit() override { return wrapper_.isReady(); }
    void configure(QWidget* parent) override {
        if (form_) {
            form_(parent, wrapper_);
        }
    }
    bool run(QString& result) override {
        // The line gets a moment before the first call.
        const platform::TickTimer pause(*clock_, platform::secondsToTicks(1));
        platform::waitUntil(platform::Deadline::at(pause));
        const bool ok = wrapper_.CallAll();
        // Set on failure too, so the caller must go by the returned flag.
        result = wrapper_.SuccessNumber();
        return ok;
    }

private:
    VoiceConfigureForm form_;
    // Must stay declared before wrapper_, which keeps a reference to the clock: members are built
    // in this order and destroyed in reverse.
    std::unique_ptr<platform::TickClock> clock_;
    tEnsIsdnWrapper wrapper_;
};

}  // namespace

std::unique_ptr<common::PluginJob> makeVoiceJob(VoiceConfigureForm form) {
    return std::make_unique<VoiceJob>(std::move(form));
}

}  // namespace plugins::isdn
