// Built-in auto-login: fills the user name and password fields of the page and submits them.
// The values below are filled in by the player before the script runs.
var com = (typeof com === 'object' && com !== null) ? com : {};
com.morvane = com.morvane || {};
com.morvane.lumo = com.morvane.lumo || {};
com.morvane.lumo.web = com.morvane.lumo.web || {};

(function (web) {
    web.AutoLogin = {
        userElementId: '%USERELEMENTID%',
        passwordElementId: '%PASSWORDELEMENTID%',
        submitElementId: '%SUBMITELEMENTID%',
        userName: '%USERNAME%',
        password: '%PASSWORD%',

        findDom: function (ids) {
            for (var i = 0; i < ids.length; ++i) {
                var element = document.getElementById(ids[i]);
                if (element)
                    return element;
            }
            return null;
        },

        findUserDom: function (id) {
            if (id)
                return this.findDom([id]);
            return this.findDom(['username', 'Username', 'UserName', 'USERNAME', 'user_name', 'USER_NAME']);
        },

        findPasswordDom: function (id) {
            if (id)
                return this.findDom([id]);
            return this.findDom(['password', 'Password', 'PASSWORD', 'pwd', 'PWD']);
        },

        findSubmitDom: function (id) {
            if (id)
                return this.findDom([id]);
            return this.findDom(['login', 'Login', 'LOGIN', 'submit', 'Submit', 'SUBMIT']);
        },

        login: function () {
            var user = this.findUserDom(this.userElementId);
            var password = this.findPasswordDom(this.passwordElementId);
            var submit = this.findSubmitDom(this.submitElementId);
            if (user && password && submit) {
                user.value = this.userName;
                password.value = this.password;
                submit.click();
                return 'Login executed.';
            }
            if (!user)
                return 'Sepcified User Element ID is not be found.';
            if (!password)
                return 'Specified Password Elemnet ID is not be found.';
            return 'Specified Submit Element ID is not be found.';
        }
    };
})(com.morvane.lumo.web);

com.morvane.lumo.web.AutoLogin.login();
