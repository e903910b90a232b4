import QtQuick

// The task detail screen of a task without steps: the AI break-down panel.
TodoViewFrame {
}
