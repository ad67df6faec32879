#pragma once
// The errors of the logger connections. Every message is a text of the text catalogue, looked up
// when the error is raised; the TCP connect error carries no text of its own.

#include <QString>

#include <stdexcept>

namespace logger::connect {

class eMultiConnectError : public std::runtime_error {
public:
    explicit eMultiConnectError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The TCP connection to the serial-port server could not be opened.
class eTCPIPConnectError : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};
// Initialising, configuring or dialling the modem failed.
class eModemConnectError : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};
// The serial port could not be set up or opened.
class eSerielConnectError : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};
// Hanging up the modem failed.
class eModemDisconnectError : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};
// Closing the serial port failed.
class eSerielDisconnectError : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};
// A new phone number was set while the connection was opening or closing.
class eModemNowNewNumber : public eMultiConnectError {
    using eMultiConnectError::eMultiConnectError;
};

// Catalogue texts of the connections.
struct ConnectText {
    int id;
    const char* name;
};
inline constexpr ConnectText kTextCouldntOpenCom{1031, "StResCouldntOpenCom"};
inline constexpr ConnectText kTextSerialSetUpError{1989, "StResSeriellError10"};
inline constexpr ConnectText kTextSerialCloseError{1992, "StResSeriellClose"};
inline constexpr ConnectText kTextNewNumberWhileOpening{1993, "StResModemInOpening"};
inline constexpr ConnectText kTextNewNumberWhileClosing{1994, "StResModemInClosing"};
inline constexpr ConnectText kTextErrorOnOpeningSeveral{1997, "StResErrorOnOpening"};
inline constexpr ConnectText kTextErrorOnOpeningOne{1998, "StResErrorOnOpening2"};
inline constexpr ConnectText kTextLineLost{0, "StResLineLost"};
inline constexpr ConnectText kTextLineBack{0, "StResLineBack"};

// The text in the user's language.
QString connectText(ConnectText text);

}  // namespace logger::connect
