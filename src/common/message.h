#pragma once

namespace common {

// The buttons of a message (a mask), its kinds and what each button
// returns, as the message window numbers them.
enum MessageButtons
{
    ButtonDa = 1,
    ButtonNu = 2,
    ButtonOK = 4,
    ButtonRenunt = 8
};

enum MessageKind
{
    KindAtentie = 0,
    KindEroare = 1,
    KindInformatie = 2,
    KindConfirmare = 3
};

enum MessageResult
{
    ResultOK = 1,
    ResultRenunt = 2,
    ResultDa = 6,
    ResultNu = 7
};

} // namespace common
