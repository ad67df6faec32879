/*
 * Reads the JSON scenario that tells the simulator how its peers behave and which calls come in,
 * and looks peers up by number. Loading fails only when the file can't be read or holds no JSON
 * object; missing or mistyped fields fall back to defaults. Outgoing peers and the peer inside an
 * incoming call go through the same parser, so both accept the same fields.
 */
#include "script.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace capisim {
namespace {

Peer peerOf(const QJsonObject& o) {
    Peer p;
    p.number = o.value("number").toString().toStdString();
    // A missing action and an unknown word both end up as Answer.
    const QString action = o.value("action").toString("answer");
    p.action = action == "busy"       ? Peer::Action::Busy
               : action == "noAnswer" ? Peer::Action::NoAnswer
               : action == "reject"   ? Peer::Action::Reject
                                      : Peer::Action::Answer;
    p.afterMs = o.value("afterMs").toInt(0);
    p.centre = o.value("centre").toString().toStdString();
    p.fault = o.value("fault").toString().toStdString();
    const bool data = !p.centre.empty();
    // A peer with a centre defaults to cip 2 and zero for b1, b2 and b3; one without gets cip 1
    // and keeps the values Peer starts with. Explicit fields override either.
    p.cip = o.value("cip").toInt(data ? 2 : 1);
    if (data) {
        p.b1 = p.b2 = p.b3 = 0;
    }
    const QJsonArray b = o.value("b").toArray();
    // Taken only as a complete triple; an array of any other length leaves the defaults in place.
    if (b.size() == 3) {
        p.b1 = b[0].toInt();
        p.b2 = b[1].toInt();
        p.b3 = b[2].toInt();
    }
    p.hangupAfterMs = o.value("hangupAfterMs").toInt(-1);
    p.hangupAfterBytes = o.value("hangupAfterBytes").toInt(-1);
    p.refuseDataAfterBytes = o.value("refuseDataAfterBytes").toInt(-1);
    p.hangupReason = o.value("hangupReason").toInt(0x3490);
    p.record = o.value("record").toString().toStdString();
    p.dtmf = o.value("dtmf").toString().toStdString();
    p.dtmfAfterMs = o.value("dtmfAfterMs").toInt(0);
    return p;
}

}  // namespace

// The first match wins when a number is listed twice. The pointer refers into peers, so it holds
// only while that container is unchanged.
const Peer* Script::peer(const std::string& number) const {
    for (const auto& p : peers) {
        if (p.number == number) {
            return &p;
        }
    }
    return nullptr;
}

// An empty path is no error: it yields a default Script. On nullopt, error holds the text to show.
std::optional<Script> loadScript(const std::string& path, std::string& error) {
    Script s;
    if (path.empty()) {
        return s;
    }
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // A parse error leaves a null document, so this one test covers bad syntax and a top level
    // that is not an object.
    if (!doc.isObject()) {
        error = path + ": " + pe.errorString().toStdString();
        return std::nullopt;
    }
    for (const auto& v : doc.object().value("peers").toArray()) {
        s.peers.push_back(peerOf(v.toObject()));
    }
    for (const auto& v : doc.object().value("incoming").toArray()) {
        const QJsonObject o = v.toObject();
        Incoming in;
        in.afterMs = o.value("afterMs").toInt(0);
        in.calling = o.value("calling").toString().toStdString();
        in.called = o.value("called").toString().toStdString();
        in.cip = o.value("cip").toInt(1);
        in.peer = peerOf(o.value("peer").toObject());
        s.incoming.push_back(in);
    }
    return s;
}

}  // namespace capisim
