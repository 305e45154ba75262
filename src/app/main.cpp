// The program entry: the main window, then the hidden graphic code window,
// then the event loop until the main window closes.
#include "app/Form1.h"
#include "app/WorkingState.h"
#include "graphic/Form2.h"
#include "platform/Controls.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    lettrix::WorkingState state;
    TForm1 form1(state);
    TForm2 form2(state);
    form1.setForm2(&form2);
    form1.show();
    return app.exec();
}
