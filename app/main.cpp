#include <QApplication>

#include "ErrorBox.h"
#include "Unit1.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    TForm1 form;
    form.show();
    return app.exec();
}
