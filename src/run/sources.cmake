# The run state is a header only.
