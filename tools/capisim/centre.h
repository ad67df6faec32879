#pragma once
// The SMS centres behind the simulated network, with their own frame code (they share none with the
// plug-ins). A centre sees the bytes the caller sends on the B channel and answers with bytes of its
// own; what happened is kept for the log.
//
// TAP: answers a CR with "ID="; after ESC "PG1" CR the logon answer CR ACK CR and the go-ahead
// ESC "[p" CR; checks the block's checksum and answers ACK (NAK for a wrong checksum); after EOT CR
// the logout CR ESC EOT CR. UCP: checks the operation-51 frame's length field and checksum and
// answers a positive ("A") or negative ("N") reply frame.
// Faults: silent (never answers), nak or rs (to the message block), negative (UCP reply "N").

#include "sim_bytes.h"

#include <string>

namespace capisim {

class Centre {
public:
    enum class Kind { Tap, Ucp };
    Centre(Kind kind, std::string fault) : kind_(kind), fault_(std::move(fault)) {}

    // The bytes the centre sends in answer to what it has received so far.
    Bytes received(const Bytes& bytes);
    // Events for the log ("badChecksum", "badLength", "delivered", ...), taken once.
    std::string takeEvent();
    // The last message delivered: its receiver and its text as sent (TAP: the characters of the
    // block; UCP: the message field decoded from its hexadecimal form).
    const std::string& receiver() const { return receiver_; }
    const std::string& text() const { return text_; }

private:
    Bytes tap();
    Bytes ucp();
    void keepUcpMessage(const std::string& frame);

    Kind kind_;
    std::string fault_;
    std::string in_;
    int state_ = 0;
    std::string event_;
    std::string receiver_;
    std::string text_;
};

// The UCP checksum of a frame's characters after STX up to and including the last "/".
std::string ucpChecksum(const std::string& body);

}  // namespace capisim
