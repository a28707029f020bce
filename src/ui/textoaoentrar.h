#pragma once

class QLineEdit;

// Tab into `caixa` leaves its text as it is, the cursor at its end, instead of selecting all of
// it: a Tab that wrapped round from the last control would otherwise hand the next keystroke a
// selected name to replace.
void manterTextoAoEntrar(QLineEdit* caixa);
