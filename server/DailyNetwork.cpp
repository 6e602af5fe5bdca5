/*
 * Derives a day's board from an HMAC of its date, and judges run records against that board.
 * Create vets the secret and the content before an object exists, and BoardFor relies on that.
 * Check builds the board through BoardFor, compares level and seed, and only then has the content
 * play the run again. No board is stored: the same secret, date and level list give the same one
 * after a restart.
 */
#include "server/DailyNetwork.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <ctime>
#include <utility>
#include <vector>

#include "replay/RunVerifier.h"

namespace hb {

namespace {

/// HMAC-SHA-256 of `message` under `key`.
std::array<unsigned char, 32> Hmac(std::string_view key, std::string_view message) {
    std::array<unsigned char, 32> out{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &length);
    return out;
}

// Reads eight bytes from `at` with the first as the highest, so the value is the same on every
// machine; `at` may be at most 24.
uint64_t Word(const std::array<unsigned char, 32>& bytes, size_t at) {
    uint64_t w = 0;
    for (size_t i = 0; i < 8; ++i) w = w << 8 | bytes[at + i];
    return w;
}

}  // namespace

DailyNetwork::DailyNetwork(std::string secret, std::shared_ptr<const VerifierContent> content)
    : secret_(std::move(secret)), content_(std::move(content)) {}

std::unique_ptr<DailyNetwork> DailyNetwork::Create(std::string secret,
                                                   std::shared_ptr<const VerifierContent> content,
                                                   std::string& error) {
    if (secret.size() < kShortestSecret) {
        error =
            "the daily network's secret must be at least " + std::to_string(kShortestSecret) + " characters";
        return nullptr;
    }
    if (content == nullptr || content->DailyLevels().empty()) {
        error = "the content has no level for a daily network";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<DailyNetwork>(new DailyNetwork(std::move(secret), std::move(content)));
}

DailyBoard DailyNetwork::BoardFor(std::string_view date) const {
    const std::array<unsigned char, 32> digest =
        Hmac(secret_, "hexbreach daily network " + std::string(date));
    const std::vector<int> levels = content_->DailyLevels();
    DailyBoard board;
    board.date = std::string(date);
    // Bytes 0 to 7 make the seed and bytes 8 to 15 pick the level, so neither follows from the
    // other.
    board.seed = Word(digest, 0) >> 1;  // below 2^63, as every run record's seed
    // With levels {3, 5, 8} and a word of 10, 10 % 3 = 1 picks level 5. Create refused an empty
    // list, which would divide by zero here.
    board.level = levels[Word(digest, 8) % levels.size()];
    board.content = content_->Digest();
    return board;
}

std::string DailyNetwork::UtcDate(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

DailyCheck DailyNetwork::Check(const RunRecord& record, std::string_view date) const {
    DailyCheck check;
    const DailyBoard board = BoardFor(date);
    if (record.survival || record.level != board.level || record.seed != board.seed) {
        check.reason = "the run is not of the network of " + board.date;
        return check;
    }
    const RunVerdict verdict = content_->Verify(record);
    if (!verdict.Matches()) {
        check.reason = verdict.reason;
        return check;
    }
    check.accepted = true;
    check.won = verdict.outcome.result == "won";
    check.outcome = verdict.outcome;
    return check;
}

}  // namespace hb
