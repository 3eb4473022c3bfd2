#pragma once
// The master key in a file of mode 0600 (used when no keyring can be reached).
#include "store/MasterKey.h"

#include <QString>

namespace quillet {

class FileKeySource final : public MasterKeySource {
public:
    explicit FileKeySource(const QString& path)
        : m_path(path)
    {
    }
    bool find(MasterKey& key) override;
    // Created atomically: a racing process's key wins and is used by both.
    bool create(MasterKey& key) override;
    bool exists() const;

private:
    QString m_path;
};

} // namespace quillet
