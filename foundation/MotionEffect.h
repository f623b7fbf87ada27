/*
 * Declares the values that QML and C++ share for motion effects, and an object that draws random
 * ones. Q_ENUM makes the names known to QML, while the getters return plain ints with the same
 * values.
 */
#pragma once

#include <QList>
#include <QObject>

// The motion-effect enums and random pickers as QML sees them ("MfDefs").
class MotionEffect : public QObject
{
    Q_OBJECT
public:
    enum ResizeType {
        Resize_None = 0,
        Resize_Enlarge = 1,
        Resize_Shrink = 2,
        // A request to choose, not a result: getRandomResizeType returns Enlarge or Shrink.
        Resize_Random = 99,
    };
    Q_ENUM(ResizeType)

    enum AnimationType {
        AnimationType_None = 0,
        AnimationType_Scale = 1,
        AnimationType_Move = 2,
        AnimationType_Random = 99,
    };
    Q_ENUM(AnimationType)

    // bits: 1 right, 2 left, 4 bottom, 8 top; corners are sums, 16 asks for a random one
    enum Direction {
        Direction_Center = 0,
        Direction_Left = 2,
        Direction_Right = 1,
        Direction_Top = 8,
        Direction_Bottom = 4,
        // Top 8 plus left 2; the other corners are built the same way, so a side can be tested
        // with a bit mask.
        Direction_TopLeft = 10,
        Direction_TopRight = 9,
        Direction_BottomLeft = 6,
        Direction_BottomRight = 5,
        Direction_Random = 16,
    };
    Q_ENUM(Direction)

    enum Status {
        Status_Stopped = 0,
        Status_Playing = 1,
        Status_Paused = 2,
    };
    Q_ENUM(Status)

    static constexpr double Default_Scaling_Factor = 1.2;

    // Each object fills its own lists; instance gives the one that QML sees.
    explicit MotionEffect(QObject *parent = nullptr);

    [[nodiscard]] static MotionEffect *instance();
    static void declareQML();

    Q_INVOKABLE int getRandomAnimationType() const;
    Q_INVOKABLE int getRandomScaleDirection() const;
    Q_INVOKABLE int getRandomMoveDirection() const;
    Q_INVOKABLE int getRandomResizeType() const;

private:
    void generateAnimationTypes();
    void generateScaleDirections();
    void generateMoveDirections();
    void generateResizeTypes();

    // Of each pair, the first list holds the choices on offer, Random included, and the second
    // those a draw may return.
    QList<int> m_animationTypes;
    QList<int> m_randomAnimationTypes;
    QList<int> m_scaleDirections;
    QList<int> m_randomScaleDirections;
    QList<int> m_moveDirections;
    QList<int> m_randomMoveDirections;
    QList<int> m_resizeTypes;
    QList<int> m_randomResizeTypes;
};
