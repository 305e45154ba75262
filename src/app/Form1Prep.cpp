// ENIGMA / Raster 44 preparation and the block buttons.
#include "app/Form1.h"

void TForm1::Button16Click() {}
void TForm1::BitBtn5Click() {}
void TForm1::BitBtn6Click() {}
void TForm1::BitBtn7Click() {}
void TForm1::BitBtn8Click() {}
