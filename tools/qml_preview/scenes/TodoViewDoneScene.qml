import QtQuick

// The task detail screen with every step done: "直接完成" becomes the primary button.
TodoViewFrame {
}
