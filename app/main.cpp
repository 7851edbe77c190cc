#include <cstdio>

int main()
{
    std::puts("ilvor: the main window is not built yet.");
    return 0;
}
