#include "kit/win32/Framework.h"

// The entry of every program built on the framework (linked with -municode).
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow)
{
    return AfxWinMain(instance, cmdShow);
}
