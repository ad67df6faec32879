#pragma once
// The scripted network behind the simulated controller (JSON):
//
//   {"peers": [{"number": "123", "action": "answer", "afterMs": 100, "cip": 1, "b": [1, 1, 0],
//               "hangupAfterMs": 3000, "hangupAfterBytes": 800, "hangupReason": 13456, "record": "/tmp/call.raw",
//               "dtmf": "19", "dtmfAfterMs": 200},
//              {"number": "200", "action": "busy"}, {"number": "300", "action": "noAnswer"},
//              {"number": "400", "action": "reject"}],
//    "incoming": [{"afterMs": 100, "calling": "0301234", "called": "99", "cip": 1, "peer": {...}}]}
//
// action: answer (after afterMs), busy (cause 0x3491), noAnswer, reject (0x3495). cip and b: what the
// peer accepts (default 1 speech with B1 1, B2 1, B3 0: a voice line); anything else is cleared with
// 0x34D8 (incompatible destination). A number no peer has is cleared with 0x3481. hangupAfterMs:
// the peer clears that long after answering, with hangupReason (default 0x3490); hangupAfterBytes:
// it clears once it has received that many bytes on the B channel (in the middle of a message, however
// slowly the caller sends); refuseDataAfterBytes: once that many arrived, it refuses the next block
// (wrong state) and then clears with hangupReason, as a peer that hangs up while a block is under way.
// record: every byte
// received on the B channel is appended to that file. dtmf: key pairs (70 ms tone, 70 ms pause each)
// sent dtmfAfterMs after the B channel is up. incoming: a call placed afterMs after an application
// listens for its CIP value; its peer plays the caller's part once answered. centre: "tap" or "ucp"
// makes the peer an SMS centre (centre.h) with an optional fault.

#include <optional>
#include <string>
#include <vector>

namespace capisim {

struct Peer {
    std::string number;
    enum class Action { Answer, Busy, NoAnswer, Reject } action = Action::Answer;
    int afterMs = 0;
    int cip = 1;
    int b1 = 1, b2 = 1, b3 = 0;
    int hangupAfterMs = -1;
    int hangupAfterBytes = -1;
    int refuseDataAfterBytes = -1;
    int hangupReason = 0x3490;
    std::string record;
    std::string dtmf;
    int dtmfAfterMs = 0;
    std::string centre;  // "tap" or "ucp": an SMS centre (data line: cip 2, b [0, 0, 0] unless given)
    std::string fault;   // of a centre: "silent", "nak", "rs", "negative"
};

struct Incoming {
    int afterMs = 0;
    std::string calling;
    std::string called;
    int cip = 1;
    Peer peer;
    bool placed = false;
};

struct Script {
    std::vector<Peer> peers;
    std::vector<Incoming> incoming;
    const Peer* peer(const std::string& number) const;
};

// Reads a script file; an empty path gives an empty script; a bad file gives nullopt and error.
std::optional<Script> loadScript(const std::string& path, std::string& error);

}  // namespace capisim
