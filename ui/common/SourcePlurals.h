#pragma once

class QCoreApplication;

namespace morvane {

// The program's texts are English, but a source text gives a count one form only ("1 runs"):
// the English translation holds the plural forms and nothing else, and answers under every
// locale, the C one included, as gettext's plurals do. Installed before the user's language,
// which is then asked first. False when it could not be loaded.
bool installSourcePlurals(QCoreApplication& app);

} // namespace morvane
