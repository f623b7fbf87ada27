#pragma once

#include <functional>
#include <utility>

// Runs the stored function when the scope ends, however it ends.
class JovScopeExit
{
public:
    explicit JovScopeExit(std::function<void()> function)
        : m_function(std::move(function))
    {
    }
    ~JovScopeExit()
    {
        if (m_function)
            m_function();
    }

    JovScopeExit(const JovScopeExit &) = delete;
    JovScopeExit &operator=(const JovScopeExit &) = delete;

private:
    std::function<void()> m_function;
};
