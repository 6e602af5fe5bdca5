#pragma once
// OwnLocalServer: the game's own survival server for one data folder, so that two games
// on one machine with different data folders each keep their own server, database and
// account.
//
// The folder (<data folder>/server) keeps the database and a record, local-server.json:
// the folder's identity (made once, at random) and the port its server last listened
// on. Open() uses the folder's server when one already runs on that port (it answers
// /health with the folder's identity: another game on the same data folder started it);
// otherwise it starts hexbreach-server with the folder's identity, on the recorded port
// when nothing answers there, else on a free port, and records the port. A server that
// does not answer with the folder's identity is never used, and the log says which
// server is in use and why.
//
// The folder also keeps the secret of its server's network of the day (daily-secret, made
// once at random, readable by its owner only), so the daily network works on the game's
// own server too; the server reads it from the file (--daily-secret-file), never from its
// command line.

#include <filesystem>
#include <string>

#include "survival/LocalGameServer.h"

namespace hb {

class OwnLocalServer {
public:
    static constexpr const char* kRecordFile = "local-server.json";
    static constexpr const char* kDailySecretFile = "daily-secret";

    /// `folder` holds the record and the database (created when missing).
    explicit OwnLocalServer(std::filesystem::path folder);

    /// The address of the folder's own server, "http://127.0.0.1:PORT/", found running or
    /// started with `program` and the ability catalogue of `contentFolder`; empty when
    /// there is none to use (the log says why). Call once.
    std::string Open(const std::filesystem::path& program, const std::filesystem::path& contentFolder);
    /// Stops the server if this object started it (one found running is left to the game
    /// that started it). Idempotent.
    void Close();

    /// The folder's identity (read or made by the constructor).
    const std::string& Identity() const { return identity_; }
    /// Whether Open started the server in use (rather than finding it running).
    bool StartedIt() const { return process_.IsRunning(); }

private:
    void WriteRecord(int port) const;
    /// The daily secret's file, made when missing or damaged; empty when it cannot be written.
    std::filesystem::path DailySecret() const;

    std::filesystem::path folder_;
    std::string identity_;
    int recordedPort_ = 0;
    LocalGameServer process_;
};

}  // namespace hb
