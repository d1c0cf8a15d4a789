#pragma once

class QCoreApplication;

namespace morvane {

// Installs the program's translation for the user's language (the default QLocale, which is the
// system's unless a default was set), and with it Qt's own for that language, so the message
// box's button speaks the same language. The program's source texts are the English ones: where
// no translation matches, every text stays as designed, its counts in English's plural forms
// (installSourcePlurals, always installed first). Returns whether the program's translation was
// found.
bool installTranslations(QCoreApplication& app);

} // namespace morvane
