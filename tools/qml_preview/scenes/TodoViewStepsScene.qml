import QtQuick

// The task detail screen with steps, two of five done.
TodoViewFrame {
}
