/*
 * Keeps grade, experience and the experience needed in step with the store. SetCurExp is where a
 * grade is gained: it calls SetCurGrade, which works out the new need, sends GradeChange and
 * updates the task counter, before the experience itself is stored and announced.
 */
#include "game/meta/GradeMgr.h"

#include "engine/math/Saturate.h"
#include "game/bus/Send.h"
#include "game/meta/TaskMgr.h"
#include "game/resources/LocalSave.h"
#include "game/tables/TaskType.h"

namespace scour {

void GradeMgr::Load() {
    m_curGrade = LocalSave::GetInt(GRADE, 1);
    m_curExp = LocalSave::GetInt(EXP, 0);
    MaxExpCalculation();
    loaded = true;
}

void GradeMgr::Init() {
    Load();
    if (LocalSave::GetInt(TaskType::GradeNum, 0) < m_curGrade)
        TaskMgr::Instance().TaskValueChange(TaskType::GradeNum, m_curGrade);
}

void GradeMgr::MaxExpCalculation() {
    // Grade 1 needs 1 x 100 + 100 = 200, grade 2 needs 300.
    m_maxExp = engine::AddSaturated(engine::MultiplySaturated(m_curGrade, GradeMaxExp), DefaultMaxExp);
}

void GradeMgr::OnExpAdd(const Payload& objs) {
    SetCurExp(engine::AddSaturated(CurExp(), Arg(objs, 0).AsInt()));
}

int32_t GradeMgr::CurGrade() {
    EnsureLoaded();
    return m_curGrade;
}

void GradeMgr::SetCurGrade(int32_t value) {
    const int32_t old = CurGrade();
    m_curGrade = value;
    LocalSave::SetInt(GRADE, value);
    MaxExpCalculation();
    Send::SendMsg(SendType::GradeChange, {engine::SubtractSaturated(value, old), m_curGrade});
    TaskMgr::Instance().TaskValueChange(TaskType::GradeNum, value);
}

int32_t GradeMgr::CurExp() {
    EnsureLoaded();
    return m_curExp;
}

int32_t GradeMgr::MaxExp() {
    EnsureLoaded();
    return m_maxExp;
}

void GradeMgr::SetCurExp(int32_t value) {
    EnsureLoaded();
    const int32_t old = m_curExp;
    m_curExp = value;
    if (value >= m_maxExp) {
        // The old need is subtracted before SetCurGrade replaces it: 250 at grade 1 leaves 50
        // towards 300.
        m_curExp = engine::SubtractSaturated(value, m_maxExp);
        SetCurGrade(engine::AddSaturated(m_curGrade, 1));
    }
    LocalSave::SetInt(EXP, m_curExp);
    // Reports the gain before the carry-over: from 180 to 250 at grade 1 sends [70, 50, 300].
    Send::SendMsg(SendType::ExpChange, {engine::SubtractSaturated(value, old), m_curExp, m_maxExp});
}

}  // namespace scour
