#pragma once
// Tests run as root, whom file modes do not stop. These make a read-only file
// or folder read-only for the code under test too, by setting aside the
// capabilities that override file modes.
namespace quillet::test {

// While it lives, the calling thread is held to file modes (its effective
// capabilities lose the overrides; they come back at destruction).
class FileModesHonoured final {
public:
    FileModesHonoured();
    ~FileModesHonoured();
    FileModesHonoured(const FileModesHonoured&) = delete;
    FileModesHonoured& operator=(const FileModesHonoured&) = delete;

private:
    unsigned m_savedEffective = 0;
    bool m_changed = false;
};

// For a child process before it runs its program: drops the overrides from the
// bounding set, so the program runs held to file modes. Async-signal-safe.
void dropFileModeOverridesForChild();

} // namespace quillet::test
