#pragma once
// The two profile components of the main window. While the window was designed they switched it
// between program profiles (pictures, tiled bitmap, language settings, background colour); in the
// running program they only keep their stored properties, read no profile file and change nothing.

#include <QString>

#include <array>
#include <cstdint>

namespace foundation::dialogs {

class TChangeClient {
public:
    // Picture files of IMAGE2 to IMAGE5 and the tiled bitmap, in the order of the profile keys
    // "Image2" ... "TiledBitmap".
    std::array<QString, 5> Files;
    QString LanguageWiz;
    std::int32_t ColorBack = 8421504;

    // Applies the profile while designing only: in the running program it does nothing.
    void SetIt() {}
};

class TProgramChanger {
public:
    QString ProgramProfile() const { return profile_; }
    // Stores the name; the profile itself only applied while the window was designed.
    void SetProgramProfile(const QString& name) { profile_ = name; }
    TChangeClient* ChangeClient() const { return client_; }
    void SetChangeClient(TChangeClient* client) { client_ = client; }

private:
    QString profile_;
    TChangeClient* client_ = nullptr;
};

}  // namespace foundation::dialogs
