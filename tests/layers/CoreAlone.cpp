#include <QtGlobal>

// Nothing to run: linking every object of kvtl_core without Qt Widgets is the check.
int main()
{
    return QT_VERSION_MAJOR == 6 ? 0 : 1;
}
