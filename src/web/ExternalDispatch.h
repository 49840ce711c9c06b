#pragma once
// The object hosted pages reach as window.external.
#include <QObject>

namespace vantel {

class CImpIDispatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace vantel
