// Handlers of the code converters.
#include "app/Form1.h"

void TForm1::Button1Click() {}
void TForm1::Button11Click() {}
void TForm1::Button5Click() {}
void TForm1::Button15Click() {}
void TForm1::Button4Click() {}
void TForm1::Button7Click() {}
void TForm1::Button12Click() {}
void TForm1::Button13Click() {}
void TForm1::Button6Click() {}
void TForm1::Button9Click() {}
void TForm1::Button10Click() {}
void TForm1::Button14Click() {}
