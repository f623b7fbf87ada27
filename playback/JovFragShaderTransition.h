#pragma once

#include "JovAbstractTransitionItem.h"

namespace Pyra {

// A transition drawn by the shader transition view with a fragment shader of the shader pack
// chosen from the transition's type and direction.
class JovFragShaderTransition : public JovAbstractTransitionItem
{
    Q_OBJECT
public:
    explicit JovFragShaderTransition(QObject *parent = nullptr);
    ~JovFragShaderTransition() override;

    QQuickItem *createItem() override;

    // "qrc:/shader/<name>[_<direction>].frag.qsb" for a type number and direction bits
    [[nodiscard]] static QString shaderSource(int typeNumber, int directions);
    // mask image and scale coefficient of the mask types (star, circle); empty/0 for the others
    [[nodiscard]] static QString maskName(int typeNumber);
    [[nodiscard]] static double maskScaleCoefficient(int typeNumber);

public slots:
    bool start() override;
    bool pause() override;
    bool stop() override;
    void applyValuesToItem(QQuickItem *item);

protected:
    void init() override;
    [[nodiscard]] QString itemQmlDeclaration() const override;
};

} // namespace Pyra
