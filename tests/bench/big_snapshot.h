/*
 * Builds the cached account text that the snapshot benchmark loads, by filling a MyDataResponse
 * and serialising it. Everything in it is fixed or derived from the loop index, so each call
 * describes the same account.
 */
#pragma once

#include "my_data_response.h"

#include <QJsonDocument>
#include <QString>

namespace quendra::test {

// A 10,000-task account, every task with five sub-steps, as the cache holds it.
inline QString bigSnapshot()
{
    MyDataResponse data;
    data.user = User::fromJson(QJsonDocument::fromJson(
        R"({"id":7,"name":"amy","createTime":"2024-05-01T01:00:00","focusItemId":42,
            "lastFocusTime":"2024-05-01T01:00:00","points":125000,"tips":[{"content":"先做五分钟"}]})")
                                   .object());
    data.time = *DateTime::parse(QStringLiteral("2024-05-01T01:00:00"));
    // The benchmark checks for this count after loading, so the two must change together.
    for (int i = 0; i < 10000; ++i) {
        auto t = std::make_shared<Todo>();
        t->id = i + 1;
        t->name = QStringLiteral("🧹 打扫房间的第 %1 个角落").arg(i);
        t->content = QStringLiteral("先拿起扫把，再从门口开始");
        t->level = 1 + i % 5;
        t->createTime = DateTime::parse(QStringLiteral("2024-05-01T09:30:00.123"));
        // Tasks 0, 3, 6 up to 9,999 get a completion time, 3,334 in all, whatever their status,
        // which alternates separately.
        if (i % 3 == 0)
            t->completeTime = DateTime::parse(QStringLiteral("2024-05-01T10:30:00.456"));
        t->owner = 7;
        t->status = i % 2;
        t->index = i;
        t->color = QStringLiteral("4293037196");
        SubtaskList steps;
        for (int s = 0; s < 5; ++s)
            steps.append(Subtask::make(QStringLiteral("🧍 第 %1 步：站起来").arg(s), s < 2));
        t->subtasks = steps;
        data.items.append(t);
    }
    return QString::fromUtf8(data.toJson());
}

} // namespace quendra::test
