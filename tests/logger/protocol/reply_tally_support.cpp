/*
 * Rebuilds from the simulator's log which values each query could have received, and counts the
 * results against that. Successive "?N" telegrams to one device form a run, and run number q is
 * paired with result number q purely by position. A result without a failure flag is right only if
 * its words equal those of one reply in its run. The expected words are computed and not read from
 * the log, so the start values in replyWords must stay in step with kSteppedNetwork.
 */
#include "reply_tally_support.h"

#include "wire_bytes.h"

#include <map>
#include <sstream>

namespace logger::protocol::testing {

const char* const kSteppedNetwork = R"({"devices": [
    {"canId": 1, "type": 1, "channels": [
        {"channel": 1, "loggingMode": 1, "storageMode": 7, "min": 100, "max": 300, "value": 200, "step": 1},
        {"channel": 2, "loggingMode": 1, "storageMode": 7, "min": 1000, "max": 3000, "value": 2000,
         "step": 1}]},
    {"canId": 291, "type": 10, "channels": [
        {"channel": 3, "loggingMode": 1, "storageMode": 6, "min": 7, "max": 5000, "step": 1}]}]})";

namespace {

// The words of the device's reply number k (from 0), in the record's slot order.
std::vector<int> replyWords(int canId, int k) {
    // For k = 2 this gives 102, 302, 202, 1002, 3002, 2002. Any id other than 1 gets the two words
    // of device 291.
    if (canId == 1)
        return {100 + k, 300 + k, 200 + k, 1000 + k, 3000 + k, 2000 + k};
    return {7 + k, 5000 + k};
}

std::string wordsText(const std::vector<int>& w) {
    std::ostringstream s;
    for (int v : w)
        s << v << ' ';
    return s.str();
}

}  // namespace

std::string ReplyTally::summary() const {
    std::ostringstream s;
    s << right << " right, " << timeouts << " time-outs, " << checksums << " checksum failures, " << wrong
      << " wrong";
    if (!firstWrong.empty())
        s << " (first: " << firstWrong << ")";
    return s.str();
}

ReplyTally tallyReplies(const std::vector<ixonsim::LogEntry>& log, const std::vector<QueryResult>& results) {
    // The replies each query caused: a run of "?N" to one device, numbered per device.
    struct Run {
        int canId = 0;
        int firstReply = 0;
        int replies = 0;
    };
    std::vector<Run> runs;
    std::map<int, int> repliesOf;
    for (const ixonsim::LogEntry& e : ixonsim::framesOf(log, true, "?N")) {
        const int id = e.canId.value_or(-1);
        // Telegrams to 1, 1, 291, 1 give the runs {1, 0, 2}, {291, 0, 1} and {1, 2, 1}: repeats
        // lengthen a run, while the numbering per device goes on across runs.
        if (runs.empty() || runs.back().canId != id)
            runs.push_back({id, repliesOf[id], 0});
        ++runs.back().replies;
        ++repliesOf[id];
    }
    ReplyTally tally;
    for (std::size_t q = 0; q < results.size(); ++q) {
        const QueryResult& r = results[q];
        const std::vector<int> all = words(r.record);
        if (r.record.timedOut() || r.record.checksumFailed()) {
            // A flagged failure counts only if all six words are the no-value word; otherwise it
            // falls through to wrong.
            const bool noValues = all == std::vector<int>(6, kNoValueWord);
            (r.record.timedOut() ? tally.timeouts : tally.checksums) += noValues ? 1 : 0;
            if (noValues)
                continue;
        } else if (q < runs.size() && runs[q].canId == r.canId) {
            // Only the slots this device fills are compared, two for 291; the rest are ignored.
            const std::vector<int> got(all.begin(), all.begin() + std::ptrdiff_t(replyWords(r.canId, 0).size()));
            bool fits = false;
            // With repeats, any reply of the run may be the one taken, but its words must all come
            // from the same k.
            for (int k = runs[q].firstReply; k < runs[q].firstReply + runs[q].replies; ++k)
                fits = fits || got == replyWords(r.canId, k);
            if (fits) {
                ++tally.right;
                continue;
            }
        }
        // Also reached when the result has no run or the run belongs to another device.
        if (tally.wrong++ == 0) {
            std::ostringstream s;
            s << "query " << q << " to " << r.canId << " gave " << wordsText(all);
            if (q < runs.size())
                s << "; its replies were numbers " << runs[q].firstReply << " to "
                  << runs[q].firstReply + runs[q].replies - 1;
            tally.firstWrong = s.str();
        }
    }
    return tally;
}

}  // namespace logger::protocol::testing
