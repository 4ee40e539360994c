// The engine's database set aside at its start. A file that did not read as
// its database (sealed under another key, garbage, half written) is kept
// beside it as "<path>.foreign-<UTC time as 20240501T101500Z>", with "-2",
// "-3"... when that name is taken, and a new database opened: the results the
// old one held are never sent. The engine reports it as its critical error
// 22000 right after its start event, without the kept file's name, which is
// found here by the engine's naming. The user hears of it once.
#pragma once

#include <QString>

namespace app {

class ApplicationController;

// The newest file the engine set aside for the database at `enginePath`, its
// journal aside; empty when there is none.
QString setAsideStoragePath(const QString& enginePath);

// Logs that the database was set aside and shows it, with the kept file's
// path, in the overlay's message panel once the start-up chain is over and no
// other panel is open: the chain's panels (the consent among them) would be
// dropped while a message is open.
void announceStorageSetAside(ApplicationController& controller);

}  // namespace app
