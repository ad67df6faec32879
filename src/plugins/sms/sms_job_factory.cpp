/*
 * Adapts the SMS transfer to the plug-in job interface: run starts the wrapper and fetches its
 * result text on success and failure alike, and configure passes that same wrapper to the form, or
 * does nothing without one.
 */
#include "plugins/sms/sms_job_factory.h"

#include "plugins/common/job_clock.h"
#include "plugins/sms/sms_wrapper.h"

namespace plugins::sms {
namespace {

class SmsJob final : public common::PluginJob {
public:
    explicit SmsJob(SmsConfigureForm form)
        : form_(std::move(form)), clock_(common::makeJobClock()), wrapper_(*clock_) {}

    bool isInit() override { return wrapper_.isInit(); }
    void configure(QWidget* parent) override {
        if (form_) {
            form_(parent, wrapper_);
        }
    }
    bool run(QString& result) override {
        const bool ok = wrapper_.Start();
        result = wrapper_.resultText();
        return ok;
    }

private:
    SmsConfigureForm form_;
    // Has to stay above wrapper_, which is constructed from it.
    std::unique_ptr<platform::TickClock> clock_;
    TSMSWrapper wrapper_;
};

}  // namespace

std::unique_ptr<common::PluginJob> makeSmsJob(SmsConfigureForm form) {
    return std::make_unique<SmsJob>(std::move(form));
}

}  // namespace plugins::sms
