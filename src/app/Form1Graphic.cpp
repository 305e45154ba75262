// Launchers of the graphic code window.
#include "app/Form1.h"

void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button8Click() {}
void TForm1::Button17Click() {}
