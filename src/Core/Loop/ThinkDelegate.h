#pragma once

/// Game logic that runs at the think rate (about 30 ticks a second). Schedule
/// a delegate with ThinkScheduler::schedule; it runs once in that tick and
/// must schedule itself again to keep running.
class ThinkDelegate {
public:
    /// Called once in the tick the delegate was scheduled for. Must not block
    /// the frame.
    virtual void think() = 0;
    /// Takes the delegate out of every tick it is scheduled for, so a destroyed
    /// delegate never runs.
    virtual ~ThinkDelegate();
};

/// A think delegate that calls a member function of an object it does not own.
template <class T>
class TypeThinkDelegate : public ThinkDelegate {
public:
    using Member = void (T::*)();

    TypeThinkDelegate(T* object, Member member) : object_(object), member_(member) {}

    void think() override { (object_->*member_)(); }

private:
    T* object_;
    Member member_;
};
