#pragma once
// Every form of the program registers itself here, so that the developer command
// "mklswitch-collect" can open each one and gather its designed texts into the catalogue source.
//
//     // in the form's .cpp, beside its constructor:
//     VRG_REGISTER_FORM("logger", TfrmSystemtabelle)
//
// area names the catalogue source the form's texts go to (data/catalogue/<area>.tsv). The form must
// be constructible without arguments and carry its TLanguageWizard.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace foundation::text::ui {

struct RegisteredForm {
    QString area;
    std::function<QWidget*()> create;
};

void registerForm(const QString& area, std::function<QWidget*()> create);
const std::vector<RegisteredForm>& registeredForms();

}  // namespace foundation::text::ui

#define VRG_REGISTER_FORM_NAME2(n) vrgRegisteredForm_##n
#define VRG_REGISTER_FORM_NAME(n) VRG_REGISTER_FORM_NAME2(n)
#define VRG_REGISTER_FORM(area, type)                                                          \
    namespace {                                                                                \
    [[maybe_unused]] const bool VRG_REGISTER_FORM_NAME(__COUNTER__) =                          \
        (::foundation::text::ui::registerForm(QStringLiteral(area),                            \
                                              [] { return static_cast<QWidget*>(new type); }), \
         true);                                                                                \
    }
