import QtQuick
import Quendra

// The procrastination coach as it opens: the first question typing out (a screenshot at
// 1500 ms catches it mid-way).
QuestionPage {
    width: 420
    height: 820
}
