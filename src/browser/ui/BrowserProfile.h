#pragma once
// The embedded browser's profile: named "QuilletSniper", cookies kept on disk,
// pages cached under the program's cache folder. Every page made on it must be
// deleted before it.
#include <QString>
#include <memory>

class QWebEngineProfile;

namespace quillet {

std::unique_ptr<QWebEngineProfile> createBrowserProfile();
// ${XDG_DATA_HOME}/Oltrane/browser: cookies and other stored state.
QString browserStoragePath();

} // namespace quillet
